// Linked into every program and library of the sanitizer build.
//
// The leak check at exit walks every thread the kernel still lists, with the
// dynamic TLS blocks it recorded for each. Qt's threads are detached:
// QThread::wait() and QThreadPool::waitForDone() return once the thread has
// run its last code, while the thread itself is still leaving, its dynamic
// TLS already freed. A check that catches such a thread in that window reads
// the freed blocks and dies with "Tracer caught signal 11" (GCC 12's
// LeakSanitizer; later releases skip threads in destruction). Without the
// __tls_get_addr interception the check still runs in full: it only no
// longer takes dynamic TLS blocks as roots, which at worst reports a leak
// that is not one and never hides one.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
