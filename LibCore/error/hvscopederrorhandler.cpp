// An error handler registered for the lifetime of a scope.
#include "LibCore/error/hvscopederrorhandler.h"

#include "LibCore/error/hverror.h"

// scoped_error_handler_add
HVScopedErrorHandler::HVScopedErrorHandler(HVErrHandler* handler) : m_handler(handler) {
    HVError::instance()->add_handler(m_handler);
}

// scoped_error_handler_remove
HVScopedErrorHandler::~HVScopedErrorHandler() {
    HVError::instance()->remove_handler(m_handler);
}
