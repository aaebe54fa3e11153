#ifndef HVSETCURSORQT_H
#define HVSETCURSORQT_H

class QCursor;

// Scoped override cursor (the wait cursor of a busy operation); Qt stacks
// override cursors, so nested ones restore in turn.
class HVSetCursorQt {
public:
    explicit HVSetCursorQt(const QCursor& cursor);
    virtual ~HVSetCursorQt();

    HVSetCursorQt(const HVSetCursorQt&) = delete;
    HVSetCursorQt& operator=(const HVSetCursorQt&) = delete;
};

#endif
