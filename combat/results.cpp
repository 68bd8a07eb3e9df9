// The results screen; until it is built, "j" plays again and "n" ends the program.
#include "combat/results.h"

#include "platform/services.h"

void showResults() {
  for (;;) {
    const std::string key = readKeyNow();
    if (key == "j" || key == "J") return;
    if (key == "n" || key == "N") endProgram();
  }
}
