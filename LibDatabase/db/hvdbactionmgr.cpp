/*
 * Defines the class's destructor out of line, with the default behaviour.
 */
#include "LibDatabase/db/hvdbactionmgr.h"

HVDBActionMgr::~HVDBActionMgr() = default;
