// The system tray port that the real tray and the tests' recording one share.
#include "LibGui/qt/notify/hvtrayportqt.h"

HVTrayPortQt::~HVTrayPortQt() = default;
