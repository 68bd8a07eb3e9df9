// The texts of the story, controls and credits pages, in code page 437.
#include "screens/page_texts.h"

#include "platform/text.h"

// Builds each page as a fresh list of rows, which the page code prints from row 1 with a line end
// after each, so a row's place in the list is its screen row. Rows with umlauts need the `_cp437`
// suffix: drawing gives every byte a cell, and a UTF-8 umlaut is two bytes. A row must stay
// shorter than the grid is wide, since a full one wraps by itself and its line end then adds an
// empty row. The 28 rows here leave the cursor on row 29; one more would scroll the title off.
std::vector<std::string> storyPageRows() {
  return {
      "                                   Story",
      "                                  *******",
      "",
      "",
      "Du bist Egon Wummerlich, ein harmloser Mann mit Gemüsegarten,"_cp437,
      "einer Kiste alter Radios und einem Nachbarhaus, in dem SIE leben.",
      "Jede Nacht hörst du sie durch die dünne Wand: Sie kichern, sie sägen,"_cp437,
      "sie schleppen schwere Säcke die Treppe runter und singen dabei Lieder,"_cp437,
      "die rückwärts abgespielt noch schauriger klingen als vorwärts. Niemand"_cp437,
      "glaubt dir ein Wort, und dein Kater Mo ist seit Dienstag verschwunden.",
      "",
      "Heute Nacht reicht es dir. Du hast die uralte Flinte deines Grossvaters",
      "vom Dachboden geholt, dazu eine Schachtel Schrot aus dem Keller",
      "und bist über die Feuerleiter auf das Dach deines Hauses gestapft."_cp437,
      "Von hier oben siehst du die ganze Strasse, den Mond und jedes Monster,",
      "das aus dem Haus nebenan schleicht. Nur das Schaf von Oma Semmelrot",
      "ist unschuldig.",
      "",
      "",
      "",
      "ZIELE GUT, BLEIB RUHIG, LASS KEINEN VON IHNEN ENTKOMMEN!",
      "DIE STRASSE GEHÖRT HEUTE NACHT DIR ALLEIN!"_cp437,
      "AUF SIE, EGON!",
      "",
      "",
      "",
      "",
      "[Taste drücken]"_cp437,
  };
}

// Also 28 rows, the most that fit in mode 12 without scrolling, so a new line of text has to
// replace an empty one. The blanks before both arrows are counted to put them in column 27.
std::vector<std::string> controlsPageRows() {
  return {
      "                                  Bedienung",
      "                                 ***********",
      "",
      "",
      "",
      "Fadenkreuz bewegen        -> Pfeiltasten",
      "Schiessen                 -> Leertaste",
      "",
      "",
      "",
      "",
      "Einige Tips:",
      "Nach dem Schuss wird ein kurzer Moment zum Nachladen benötigt!"_cp437,
      "Und immer in Bewegung bleiben!",
      "",
      "Schrot ist eine gute Sache: man muss nicht immer exakt treffen,",
      "um zu töten!"_cp437,
      "",
      "Bei Eingabeaufforderungen kann es vorkommen, dass die",
      "entsprechende Taste etwas länger gedrückt werden muss!"_cp437,
      "",
      "",
      "GOOD SHOOTIN'!",
      "",
      "Es gibt Götter, die bleiben stehen - untötbar!"_cp437,
      "",
      "",
      "[Taste drücken]"_cp437,
  };
}

// Laid out for mode 13, whose window ends at row 24: the 23 rows leave the cursor there without a
// scroll. Rows may have 39 characters at most before they wrap.
std::vector<std::string> creditsPageRows() {
  return {
      "               CREDITS",
      "",
      "",
      "Der Dank gilt allen, die mich kennen!",
      "Ausserdem:",
      "",
      "",
      "-  Den Erfindern von",
      "   \"Zoff auf dem Dachfirst\"",
      "   für die tolle Spielidee!"_cp437,
      "",
      "-  Bodo Klimper für den Sound"_cp437,
      "",
      "-  Tante Hedwig Bröselmann"_cp437,
      "",
      "-  \"Zwiebel\" fürs Testen"_cp437,
      "",
      "-  Mondpartei",
      "",
      "-  Oma Gerlinde für die Zimtkekse"_cp437,
      "",
      "",
      "[Taste drücken]"_cp437,
  };
}
