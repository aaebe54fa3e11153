/*
 * Gives the tray port's defaulted destructor its one out-of-line definition.
 */
#include "LibGui/qt/hvtrayportqt.h"

HVTrayPortQt::~HVTrayPortQt() = default;
