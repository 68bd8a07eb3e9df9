// The headless host in a web page: a key script on the virtual clock, shown on the canvas.
#pragma once

#include "host/headless/headless_host.h"
#include "host/headless/shots.h"

namespace host {

// Runs a script as the headless host does, to the same bytes, while the page stays alive: the
// page gets control now and then and its canvas shows the screen as the run goes.
class PageScriptHost : public HeadlessHost {
 public:
  explicit PageScriptHost(const HeadlessSettings& settings);

  // Ends a wait as the headless host does, giving the page control now and then.
  void waitEnded(double nowSeconds, Wait why) override;
  // Keeps the frame for shots and for the canvas.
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
