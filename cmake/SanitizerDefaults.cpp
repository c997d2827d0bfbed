// Compiled into every executable of a sanitized build (PF_SANITIZE), so that every run has these
// options, from a script or by hand; ASAN_OPTIONS adds to them.
//
// intercept_tls_get_addr=0: the sanitizer runtime of clang 14 tracks each thread's dynamic TLS
// blocks through __tls_get_addr and takes a block's bounds from a header glibc before 2.25 wrote
// in front of it. Later glibc allocates the blocks with malloc and writes no header, so a block that
// happens to start 16 bytes into a page gets bounds read from unrelated memory, and the leak check
// at exit dies on them ("Tracer caught signal 11", a DTLS range such as 0x10c0-0x18000021c2 with
// LSAN_OPTIONS=log_threads=1). The blocks are heap chunks reachable through the thread's DTV, so the
// leak check still scans them without this tracking.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
