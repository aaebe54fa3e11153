// Qt Script keeps two small blocks of its first engine's set-up until the process
// ends, and the offscreen platform its screen; the leak check of the sanitizer
// build is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Script.so\nleak:libqoffscreen.so\nleak:QScreen::QScreen\n";
}
