// The open texts of the shot and the results screen: taunts, scolding and rebukes.
#include "combat/taunts.h"

#include <array>
#include <limits>

#include "platform/text.h"

namespace {

// Each roll band ends strictly below its bound; the bounds themselves show nothing.
struct TauntBand {
  float aboveRoll;  // exclusive lower bound
  float belowRoll;  // exclusive upper bound
  std::string line;
};

constexpr float noLowerBound = -std::numeric_limits<float>::infinity();

// Every taunt is its words centred in 52 characters, the odd blank on the right.
const std::array<TauntBand, 7>& tauntBands() {
  static const std::array<TauntBand, 7> bands = {{
      {noLowerBound, 1000, "       Sie haben nie an deine Stärke geglaubt       "_cp437},
      {1000, 2000, "   Er hat deine Mutter eine alte Schrulle genannt   "_cp437},
      {2000, 3000, "    Er hat deinem Vater früher ins Bier gespuckt    "_cp437},
      {3000, 4000, "  Er hat dich jeden Tag in die Mülltonne gesteckt   "_cp437},
      {4000, 5000, "            LOS, MACH SIE ALLE PLATT!!!             "_cp437},
      {5000, 6000, "             Wie wär's mit einem Bier?              "_cp437},
      {6000, 6450, "    Im Kindergarten nannte er dich einen Hammel     "_cp437},
  }};
  return bands;
}

}  // namespace

std::string tauntLine(float frameRoll) {
  for (const TauntBand& band : tauntBands()) {
    if (frameRoll > band.aboveRoll && frameRoll < band.belowRoll) return band.line;
  }
  return {};
}

std::string sheepLine() {
  return " WAS HAT DIR DAS ARME SCHAF DENN GETAN, DU HOHLKOPF?"_cp437;
}

std::string returnFireLine() {
  return "           ES WURDE ZURÜCKGESCHOSSEN!!!            "_cp437;
}

std::string noKillRebuke() {
  return "Keinen einzigen erwischt? Du bist 'ne Schande!"_cp437;
}

std::string spareTheSheepRebuke() {
  return "Die lachen sich kaputt über dich! Lass die Schafe in Ruhe!"_cp437;
}
