// The page around the picture: its buttons (fast forward, mute, volume, help, fullscreen), the
// help panel, the notices and where they go, the pointer hidden while idle, the switch to touch
// controls, and where the bar goes so that the picture is as large as it can be.
"use strict";

// The picture in `roomWidth` x `roomHeight` device pixels: the largest 4:3 box there (`width` x
// `height`), which the canvas fills pixel for pixel.
function kopflosPictureFit(roomWidth, roomHeight) {
  let [width, height] = [roomWidth, Math.round((roomWidth * 3) / 4)];
  if (height > roomHeight) [width, height] = [Math.round((roomHeight * 4) / 3), roomHeight];
  return { width: Math.max(1, Math.min(width, roomWidth)), height: Math.max(1, Math.min(height, roomHeight)) };
}

class KopflosPageBar {
  // `texts` are the page's words; `onSound({muted, volume})` is told each change of the sound's
  // settings, `onFastForward()` a press of the fast forward button.
  constructor({ texts, onSound, onFastForward }) {
    this.texts = texts;
    this.onSound = onSound;
    this.element = (id) => document.getElementById(id);
    this.canvas = this.element("screen");
    this.noticeBox = this.element("notice");
    this.help = this.element("help");
    this.fullscreenButton = this.element("fullscreen");
    this.muteButton = this.element("mute");
    this.volumeSlider = this.element("volume");
    this.fastButton = this.element("fast");
    this.stage = this.element("stage");
    this.sound = this.savedSound();
    this.showTexts();
    this.volumeSlider.value = String(Math.round(this.sound.volume * 100));
    this.showSound();

    this.fullscreenButton.addEventListener("click", () => this.toggleFullscreen());
    document.addEventListener("fullscreenchange", () => this.fullscreenChanged());
    this.muteButton.addEventListener("click", () => this.toggleMute());
    this.volumeSlider.addEventListener("input", () => {
      this.setSound({ muted: false, volume: Number(this.volumeSlider.value) / 100 });
      this.notice(texts.volumeIs(Number(this.volumeSlider.value)));
    });
    this.fastButton.addEventListener("click", () => onFastForward());
    this.element("help-button").addEventListener("click", () => this.toggleHelp());
    this.element("help-close").addEventListener("click", () => this.toggleHelp());
    this.help.addEventListener("click", (event) => event.target === this.help && this.toggleHelp());
    // The page's buttons are not the game's: a click leaves the keys with the game, and a key
    // typed next does not press the button again.
    for (const control of document.querySelectorAll("#bar button, #bar input, #help button")) {
      control.addEventListener("click", (event) => event.stopPropagation());
      control.addEventListener("pointerup", () => setTimeout(() => control.blur(), 0));
    }
    this.followPointer();
    this.followTouch();
  }

  showTexts() {
    const texts = this.texts;
    this.element("legend").textContent = texts.legend;
    this.element("overlay-text").textContent = texts.start;
    this.element("overlay-legend").textContent = texts.legend;
    this.fastButton.textContent = texts.fast;
    this.fastButton.title = texts.fastTitle;
    this.muteButton.title = texts.muteTitle;
    this.volumeSlider.title = texts.volume;
    this.volumeSlider.setAttribute("aria-label", texts.volume);
    this.element("help-button").title = texts.help;
    this.element("help-title").textContent = texts.helpTitle;
    this.element("help-close").textContent = texts.close;
    this.element("help-touch").textContent = texts.touch;
    this.element("pad-right").querySelector(".fire").textContent = texts.fire;
    const list = this.element("help-keys");
    for (const [keys, meaning] of texts.keys) {
      const term = document.createElement("dt");
      term.textContent = keys;
      const description = document.createElement("dd");
      description.textContent = meaning;
      list.append(term, description);
    }
    this.fullscreenChanged();
  }

  // Puts the bar beside the picture or below it, whichever leaves the larger picture (beside
  // when both do, as it costs nothing where the page is wider than 4:3), and gives that
  // picture's size in device pixels and in CSS pixels.
  placeBar() {
    const ratio = window.devicePixelRatio || 1;
    // A phone held upright has its controls below the picture, and the bar with them.
    const upright = document.body.classList.contains("touch") && window.matchMedia?.("(orientation: portrait)").matches;
    let best = null;
    for (const place of upright ? ["below"] : ["beside", "below"]) {
      document.body.dataset.bar = place;
      const room = [Math.floor(this.stage.clientWidth * ratio), Math.floor(this.stage.clientHeight * ratio)];
      const fit = kopflosPictureFit(...room);
      if (!best || fit.width * fit.height > best.fit.width * best.fit.height) best = { place, fit };
    }
    document.body.dataset.bar = best.place;
    const fit = best.fit;
    return { ...fit, cssWidth: fit.width / ratio, cssHeight: fit.height / ratio };
  }

  // Shows `text` for about two seconds.
  notice(text) {
    this.noticeBox.textContent = text;
    this.noticeBox.hidden = false;
    this.placeNotice();
    clearTimeout(this.noticeTimer);
    this.noticeTimer = setTimeout(() => (this.noticeBox.hidden = true), 2000);
  }

  // Puts the notice beside the picture where the stage has room for it (below, above, right or
  // left of it), else over the middle of the picture's foot: there every screen of the game
  // shows only its street, its town or nothing, and its prompts ("[Taste drücken]") sit at the
  // left, while the wordmark, the titles and the texts are above.
  placeNotice() {
    const box = this.noticeBox;
    if (box.hidden) return;
    const stage = this.stage.getBoundingClientRect();
    const picture = this.canvas.getBoundingClientRect();
    const [width, height, margin] = [box.offsetWidth, box.offsetHeight, 8];
    const centreLeft = (picture.left + picture.right - width) / 2;
    const footTop = picture.bottom - height;
    const places = [
      { fits: stage.bottom - picture.bottom >= height + 2 * margin, left: centreLeft, top: picture.bottom + margin },
      { fits: picture.top - stage.top >= height + 2 * margin, left: centreLeft, top: picture.top - margin - height },
      { fits: stage.right - picture.right >= width + 2 * margin, left: picture.right + margin, top: footTop },
      { fits: picture.left - stage.left >= width + 2 * margin, left: picture.left - margin - width, top: footTop },
      { fits: true, left: centreLeft, top: footTop - margin },
    ];
    const place = places.find((candidate) => candidate.fits);
    box.style.left = place.left - stage.left + "px";
    box.style.top = place.top - stage.top + "px";
  }

  toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  fullscreenChanged() {
    const full = Boolean(document.fullscreenElement);
    this.fullscreenButton.textContent = full ? this.texts.leaveFullscreen : this.texts.fullscreen;
    this.fullscreenButton.title = this.texts.fullscreenTitle;
    this.fullscreenButton.setAttribute("aria-pressed", String(full));
    if (full) this.canvas.classList.add("idle");
  }

  // The sound's settings of the last visit, or on at 80 %.
  savedSound() {
    try {
      const saved = JSON.parse(localStorage.getItem("kopflos.sound"));
      if (saved && typeof saved.muted === "boolean" && saved.volume >= 0 && saved.volume <= 1) return saved;
    } catch (error) {
      // A page from disk may have no storage: the defaults do.
    }
    return { muted: false, volume: 0.8 };
  }

  setSound(sound) {
    this.sound = sound;
    try {
      localStorage.setItem("kopflos.sound", JSON.stringify(sound));
    } catch (error) {
      // Not kept for the next visit, then.
    }
    this.showSound();
  }

  showSound() {
    this.muteButton.textContent = this.sound.muted ? this.texts.unmute : this.texts.mute;
    this.muteButton.setAttribute("aria-pressed", String(this.sound.muted));
    this.onSound(this.sound);
  }

  toggleMute() {
    this.setSound({ ...this.sound, muted: !this.sound.muted });
    this.notice(this.sound.muted ? this.texts.muted : this.texts.unmuted);
  }

  showFastForward(on) {
    this.fastButton.setAttribute("aria-pressed", String(on));
    this.notice(on ? this.texts.fastOn : this.texts.fastOff);
  }

  helpShown() {
    return !this.help.hidden;
  }

  toggleHelp() {
    this.help.hidden = !this.help.hidden;
  }

  // The pointer over the picture hides after two idle seconds, and in fullscreen at once; a
  // move shows it again.
  followPointer() {
    const idleLater = () => {
      clearTimeout(this.idleTimer);
      this.idleTimer = setTimeout(() => this.canvas.classList.add("idle"), 2000);
    };
    this.canvas.addEventListener("pointermove", () => {
      this.canvas.classList.remove("idle");
      idleLater();
    });
    idleLater();
  }

  // Touch controls on a device whose main pointer is a finger, or from the first touch.
  followTouch() {
    const useTouch = () => {
      if (document.body.classList.contains("touch")) return;
      document.body.classList.add("touch");
      this.element("pad-left").hidden = false;
      this.element("pad-right").hidden = false;
      this.element("overlay-legend").textContent = this.texts.touch;
      // The picture's box is smaller now: the page fits the picture in it again.
      window.dispatchEvent(new Event("resize"));
    };
    if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) useTouch();
    document.addEventListener("pointerdown", (event) => event.pointerType === "touch" && useTouch(), true);
  }
}
