// The PCX loader; it comes with the pictures.
#include "screens/pcx.h"

void loadPcx(std::string_view fileName) { (void)fileName; }
