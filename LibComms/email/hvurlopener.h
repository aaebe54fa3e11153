#ifndef HVURLOPENER_H
#define HVURLOPENER_H

class QString;
class QUrl;

// Hands a URL to the desktop (the user's browser or mail program). The desktop's
// own way needs Qt Gui, which the communications library does not link: the GUI
// installs its opener at start-up, tests install a double.
class HVUrlOpener {
public:
    virtual ~HVUrlOpener();
    // True when the desktop took the URL.
    virtual bool open_url(const QUrl& url) = 0;

    // Installs the opener (not owned; null removes it) and answers the one before.
    static HVUrlOpener* install(HVUrlOpener* opener);
    // Opens through the installed opener; false when none is installed.
    static bool open(const QUrl& url);
    // Whether a URL taken from stored data may open with this (lower-case)
    // scheme: the web, mail and the program's own scheme.
    static bool is_stored_data_scheme(const QString& scheme);
};

#endif
