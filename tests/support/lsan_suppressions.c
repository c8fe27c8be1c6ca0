/* Linked into every test program: the sanitizer's list of memory that
   libraries keep for the life of the process on purpose. fontconfig keeps
   its configuration and font cache once pango has asked for a font (the PDF
   export); that is a cache, not a leak. unixODBC keeps pooled connections,
   with their character converters, for the life of the process; the
   sanitizer's stack of those ends in the C library (the component uses no
   iconv). */
const char* __lsan_default_suppressions(void);
const char* __lsan_default_suppressions(void) { return "leak:libfontconfig.so\nleak:__gconv_open\nleak:__gconv_lookup_cache\n"; }
