// Leaks inside system libraries that our code cannot free, left out of the leak check of
// sanitized builds (the game and every test process link this file):
//  - fontconfig 2.14 keeps a few hundred bytes from parsing its configuration on first use;
//  - D-Bus keeps its connection buffer, opened by SDL's desktop integration;
//  - the undefined-behaviour sanitizer keeps its own report buffer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libubsan.so\n";
}
