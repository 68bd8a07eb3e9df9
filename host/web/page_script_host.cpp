// The page's script host: jumping time, a canvas and a page kept alive.
#include "host/web/page_script_host.h"

#include "host/web/page.h"
#include "host/web/page_canvas.h"

namespace host {

PageScriptHost::PageScriptHost() : lastYieldSeconds_(web::pageSeconds()) {}

void PageScriptHost::sleepUntil(double untilSeconds, Wait why) {
  JumpingHost::sleepUntil(untilSeconds, why);
  if (web::pageSeconds() - lastYieldSeconds_ < yieldIntervalSeconds) return;
  drawLastFrame();
  web::sleepOnPage(0);
  lastYieldSeconds_ = web::pageSeconds();
}

void PageScriptHost::present(const Frame& frame) {
  latest_.copyFrom(frame);
  drawn_ = false;
}

void PageScriptHost::drawLastFrame() {
  if (drawn_) return;
  web::drawPixelsOnPage(latest_.pixels, latest_.paletteRgb, latest_.width, latest_.height);
  drawn_ = true;
}

}  // namespace host
