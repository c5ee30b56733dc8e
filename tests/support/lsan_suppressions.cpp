// Leak suppressions built into every test process under the sanitizers: only
// leaks inside system libraries, none from the project's own code.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n"
           "leak:libglib\n"
           "leak:libdbus\n"
           "leak:qoffscreen\n";
}
#endif
