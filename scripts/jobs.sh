# Sourced by the build scripts: JOBS, the parallel compile and test jobs this machine can take.
# One per core, but no more than the memory allows at about 1.5 GB each (a sanitizer build's
# larger compiles and links); JOBS set in the environment wins.
if [ -z "${JOBS:-}" ]; then
  _cores=$(nproc)
  _avail_mb=$(( $(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / 1024 ))
  _mem_jobs=$(( _avail_mb / 1536 ))
  JOBS=$(( _cores < _mem_jobs ? _cores : _mem_jobs ))
  [ "$JOBS" -ge 1 ] || JOBS=1
  unset _cores _avail_mb _mem_jobs
fi
export JOBS
