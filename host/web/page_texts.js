// The page's own words, in German as the game speaks, or in English for a browser set to
// another language; the notices the window says too come from kopflosNoticeTexts
// (host/notice_texts.txt).
"use strict";

const kopflosTextsByLanguage = {
  de: {
    start: "Klicken, tippen oder eine Taste drücken, um zu starten.",
    again: "Kopflos ist zu Ende. Klicken, tippen oder eine Taste drücken, um neu zu spielen.",
    legend: "Pfeiltasten: zielen · Leertaste: schießen · Esc: zurück · 1 2 3, j, n: etwas länger drücken · Tab halten: schneller · F1: Hilfe",
    fullscreen: "Vollbild",
    leaveFullscreen: "Vollbild beenden",
    fullscreenTitle: "Vollbild an oder aus (Alt+Enter)",
    mute: "Ton aus",
    unmute: "Ton an",
    muteTitle: "Ton aus oder an (F8)",
    volume: "Lautstärke",
    fast: "▶▶",
    fastTitle: "Schneller Vorlauf an oder aus (oder Tab halten)",
    help: "Hilfe (F1)",
    helpTitle: "So wird gespielt",
    close: "Schließen",
    muted: kopflosNoticeTexts.de.muted,
    unmuted: "Ton an",
    volumeIs: (percent) => kopflosNoticeTexts.de.volume.replace("{percent}", percent),
    paused: kopflosNoticeTexts.de.paused,
    resumed: "Weiter",
    fastOn: `${kopflosNoticeTexts.de.fastForward} ▶▶`,
    fastOff: "Normale Geschwindigkeit",
    fire: "Feuer",
    keys: [
      ["← ↑ → ↓", "Fadenkreuz bewegen"],
      ["Leertaste", "schießen"],
      ["Esc", "zurück, ein Spiel beenden"],
      ["1 2 3", "im Auswahlbild: eine Wahl treffen; die Taste etwas länger gedrückt halten"],
      ["j / n", "bei der Frage nach einem neuen Spiel: ja / nein; die Taste etwas länger gedrückt halten"],
      ["Alt+Enter", "Vollbild an oder aus"],
      ["Tab (halten)", "schneller Vorlauf, etwa achtfach, ohne Ton"],
      ["F8", "Ton aus oder an"],
      ["F1", "diese Hilfe"],
    ],
    touch: "Auf dem Touchscreen: das Steuerkreuz bewegt das Fadenkreuz, solange es gehalten wird, " +
      "„Feuer“ schießt, die Tasten daneben tippen 1, 2, 3, j, n und Esc. Im Auswahlbild und bei der " +
      "Frage nach einem neuen Spiel die Taste etwas länger gedrückt halten: ein kurzes Tippen nimmt " +
      "das Spiel nicht immer an.",
    noWasm: "Dieser Browser kann kein WebAssembly ausführen, das Kopflos braucht. Bitte einen aktuellen Browser nehmen.",
    noAudio: "Dieser Browser hat kein Web Audio, das Kopflos für den Ton braucht. Bitte einen aktuellen Browser nehmen.",
  },
  en: {
    start: "Click, tap or press a key to start.",
    again: "Kopflos has ended. Click, tap or press a key to play again.",
    legend: "Arrow keys: aim · Space: fire · Esc: back · 1 2 3, j, n: hold a moment · hold Tab: fast forward · F1: help",
    fullscreen: "Fullscreen",
    leaveFullscreen: "Leave fullscreen",
    fullscreenTitle: "Fullscreen on or off (Alt+Enter)",
    mute: "Mute",
    unmute: "Unmute",
    muteTitle: "Sound off or on (F8)",
    volume: "Volume",
    fast: "▶▶",
    fastTitle: "Fast forward on or off (or hold Tab)",
    help: "Help (F1)",
    helpTitle: "How to play",
    close: "Close",
    muted: kopflosNoticeTexts.en.muted,
    unmuted: "Sound on",
    volumeIs: (percent) => kopflosNoticeTexts.en.volume.replace("{percent}", percent),
    paused: kopflosNoticeTexts.en.paused,
    resumed: "Resumed",
    fastOn: `${kopflosNoticeTexts.en.fastForward} ▶▶`,
    fastOff: "Normal speed",
    fire: "Fire",
    keys: [
      ["← ↑ → ↓", "move the crosshair"],
      ["Space", "fire"],
      ["Esc", "back, end a game"],
      ["1 2 3", "at the chooser: make a choice; hold the key down a moment"],
      ["j / n", "at the question “another game?”: yes (ja) / no (nein); hold the key down a moment"],
      ["Alt+Enter", "fullscreen on or off"],
      ["Tab (held)", "fast forward, about eight times, without sound"],
      ["F8", "sound off or on"],
      ["F1", "this help"],
    ],
    touch: "On a touch screen: the d-pad moves the crosshair while held, “Fire” fires, and the keys " +
      "beside it tap 1, 2, 3, j, n and Esc. At the chooser and at the question “another game?” hold " +
      "the key down a moment: the game does not always take a short tap.",
    noWasm: "This browser cannot run WebAssembly, which Kopflos needs. Please use a current browser.",
    noAudio: "This browser has no Web Audio, which Kopflos needs for its sound. Please use a current browser.",
  },
};

// The texts for the browser's language: German for any German, else English.
function kopflosTexts(language) {
  return /^de\b/i.test(language || "") ? kopflosTextsByLanguage.de : kopflosTextsByLanguage.en;
}
