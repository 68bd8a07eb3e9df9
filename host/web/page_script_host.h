// The page's host for a key script: time that jumps, with the page kept alive and drawn.
#pragma once

#include "host/jumping_host.h"
#include "shot/shot_png.h"

namespace host {

// Real time that jumps as the headless host's does, so a script run gives the same bytes,
// while the page stays alive: the page gets control now and then and its canvas shows the
// screen as the run goes.
class PageScriptHost : public JumpingHost {
 public:
  PageScriptHost();

  // Jumps to `untilSeconds`, giving the page control now and then.
  void sleepUntil(double untilSeconds, Wait why) override;
  // Keeps the frame for the canvas.
  void present(const Frame& frame) override;
  // Shows the last frame on the canvas.
  void drawLastFrame();

 private:
  // How long the run may keep the page from drawing or taking a click.
  static constexpr double yieldIntervalSeconds = 0.1;
  double lastYieldSeconds_ = 0;
  ShotFrame latest_;
  bool drawn_ = true;  // the canvas shows `latest_`
};

}  // namespace host
