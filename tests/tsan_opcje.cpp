// Linked into every program of a ThreadSanitizer build, so build steps and tests that run our programs
// use the suppressions without TSAN_OPTIONS; a TSAN_OPTIONS setting still overrides these.
// die_after_fork=0: QProcess starts children with clone(CLONE_VM|CLONE_VFORK), which this TSan takes for a
// fork inside the parent's memory, and the test would die at its next thread.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_options() {
    return "suppressions=" VELTRA_TSAN_SUPP ":second_deadlock_stack=1:die_after_fork=0";
}
