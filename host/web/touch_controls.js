// The page's touch controls: a d-pad, fire and the keys the game's screens ask for, pressing and
// releasing keys as a keyboard does; a tap on a key a prompt asks for is held until it is taken.
"use strict";

// The d-pad's four keys, as a keyboard names them.
const kopflosArrowKeys = {
  up: { key: "ArrowUp", code: "ArrowUp" },
  down: { key: "ArrowDown", code: "ArrowDown" },
  left: { key: "ArrowLeft", code: "ArrowLeft" },
  right: { key: "ArrowRight", code: "ArrowRight" },
};

// The directions a point `dx`, `dy` from the d-pad's centre presses, for a pad of `radius`: none
// near the centre, one within 22.5 degrees of a main direction, else the two of the diagonal.
function kopflosPadDirections(dx, dy, radius) {
  if (Math.hypot(dx, dy) < radius * 0.2) return [];
  const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4)); // -4..4, 0 is right, 2 is down
  const bySector = {
    0: ["right"],
    1: ["right", "down"],
    2: ["down"],
    3: ["down", "left"],
    4: ["left"],
    "-4": ["left"],
    "-3": ["left", "up"],
    "-2": ["up"],
    "-1": ["up", "right"],
  };
  return bySector[sector];
}

// The keys the chooser (1, 2, 3) and the replay question (j, n) answer. Each of those loops
// tests every read for a key of its own, and a key is taken by whichever read waits when it
// comes, so a single short press meets the read that wants it once in three or four times: the
// page lets such a key go "when taken", and the web host holds it down until the program has
// answered or every read has met it (web_host.h).
const kopflosPromptCodes = new Set(["Digit1", "Digit2", "Digit3", "KeyJ", "KeyN"]);

// Follows every finger (or mouse button) that began on a control and presses, through
// `sendKey(kind, key, code, whenTaken)`, the union of the keys under them: a finger that slides
// to another direction or button releases one key and presses the other; one that leaves, lifts
// or is cancelled releases its keys, a prompt's key `whenTaken`.
class KopflosTouchControls {
  constructor({ dpad, keys, sendKey }) {
    this.dpad = dpad;
    this.keys = keys;
    this.sendKey = sendKey;
    this.pointers = new Map(); // pointer id -> names of the keys under it
    this.held = new Map(); // code -> {key, code, element}
    for (const element of [dpad, keys]) {
      element.addEventListener("pointerdown", (event) => this.down(event));
      element.addEventListener("contextmenu", (event) => event.preventDefault());
    }
    document.addEventListener("pointermove", (event) => this.move(event));
    for (const type of ["pointerup", "pointercancel"]) {
      document.addEventListener(type, (event) => this.lift(event));
    }
  }

  down(event) {
    event.preventDefault();
    this.pointers.set(event.pointerId, this.keysAt(event.clientX, event.clientY));
    this.update();
  }

  move(event) {
    if (!this.pointers.has(event.pointerId)) return;
    this.pointers.set(event.pointerId, this.keysAt(event.clientX, event.clientY));
    this.update();
  }

  lift(event) {
    if (!this.pointers.delete(event.pointerId)) return;
    this.update();
  }

  // Lets go of everything, as the keyboard does when the page loses focus.
  releaseAll() {
    this.pointers.clear();
    this.update();
  }

  // The keys under a point: the d-pad's directions, or the key of the button there.
  keysAt(x, y) {
    const pad = this.dpad.getBoundingClientRect();
    if (x >= pad.left && x <= pad.right && y >= pad.top && y <= pad.bottom) {
      const directions = kopflosPadDirections(x - (pad.left + pad.right) / 2, y - (pad.top + pad.bottom) / 2, pad.width / 2);
      return directions.map((direction) => ({ ...kopflosArrowKeys[direction], element: null }));
    }
    for (const button of this.keys.querySelectorAll("button[data-code]")) {
      const box = button.getBoundingClientRect();
      if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) {
        return [{ key: button.dataset.key, code: button.dataset.code, element: button }];
      }
    }
    return [];
  }

  // Presses what has come under a finger and releases what no finger is on any more, releases
  // first, so that a slide from one direction to another is an up and then a down.
  update() {
    const wanted = new Map();
    for (const keys of this.pointers.values()) for (const key of keys) wanted.set(key.code, key);
    for (const [code, key] of [...this.held]) {
      if (wanted.has(code)) continue;
      this.held.delete(code);
      this.sendKey("up", key.key, key.code, kopflosPromptCodes.has(code));
    }
    for (const [code, key] of wanted) {
      if (this.held.has(code)) continue;
      this.held.set(code, key);
      this.sendKey("down", key.key, key.code, false);
    }
    for (const button of this.keys.querySelectorAll("button")) button.classList.toggle("held", this.held.has(button.dataset.code));
    for (const [direction, key] of Object.entries(kopflosArrowKeys)) {
      this.dpad.classList.toggle("held-" + direction, this.held.has(key.code));
    }
  }
}
