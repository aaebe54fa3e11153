#ifndef HVSCOPEDERRORHANDLER_H
#define HVSCOPEDERRORHANDLER_H

class HVErrHandler;

// Registers a handler with the error manager for the lifetime of the object;
// removing it deletes the handler when the handler manages its deletion.
class HVScopedErrorHandler {
public:
    explicit HVScopedErrorHandler(HVErrHandler* handler);
    ~HVScopedErrorHandler();

    HVScopedErrorHandler(const HVScopedErrorHandler&) = delete;
    HVScopedErrorHandler& operator=(const HVScopedErrorHandler&) = delete;

private:
    HVErrHandler* m_handler;
};

#endif
