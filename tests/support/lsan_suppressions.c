/* Linked into every test program and into the sanitized command-line host:
   the sanitizer's list of memory that libraries keep for the life of the
   process on purpose. fontconfig keeps its configuration and font cache once
   pango has asked for a font (the PDF export); that is a cache, not a leak. */
const char* __lsan_default_suppressions(void);
const char* __lsan_default_suppressions(void) { return "leak:libfontconfig.so\nleak:__gconv_open\nleak:__gconv_lookup_cache\n"; }
