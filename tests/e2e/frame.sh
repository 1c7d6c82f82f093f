# The frame every end-to-end script in this folder shares: where it runs,
# the program it tests, the run on each platform, the servers and the
# script's verdict.  Source it first, then take its steps in order:
#
#   source "$(dirname "$0")/frame.sh"
#   e2e_each_platform "${1:-}"   # without --one: the script once a platform
#   e2e_begin                    # the tools, the program, the display servers
#   ...the script's own checks (pass, fail, check: tests/e2e/app.sh)...
#   e2e_end                      # the tally, and the script's status
#
# The script runs from the top of the source tree and tests ZUMIVO (the
# program; build/zumivo unless set), with its pictures and logs in ARTIFACTS
# (a script may name another folder before e2e_begin).  P names the platform
# in check names and file names.

cd "$(dirname "$0")/../.." || exit 2
ZUMIVO=${ZUMIVO:-build/zumivo}
ARTIFACTS=tests/e2e/artifacts
source tests/e2e/lib.sh
P=$E2E_PLATFORM
source tests/e2e/app.sh

# Without --one, runs the script once on each of E2E_PLATFORMS (--one with
# E2E_PLATFORM set), then exits: with failure where any run failed or said
# a check failed, so that a run whose tally lost a failure still fails.  A
# command given after the option runs first, once for all.
E2E_PLATFORMS=(x11 wayland)
e2e_each_platform() {  # e2e_each_platform OPTION [COMMAND...]
  [ "$1" == --one ] && return 0
  if [ $# -gt 1 ]; then "${@:2}" || exit 1; fi
  local status=0 platform said
  said=$(mktemp)
  for platform in "${E2E_PLATFORMS[@]}"; do
    echo "# --- $platform"
    E2E_PLATFORM=$platform "$0" --one | tee "$said"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    grep -q '^not ok' "$said" && status=1
  done
  rm -f "$said"
  exit $status
}

# Commands that run as the script ends, after the program is stopped and
# before the servers are: for what the script itself started or made.
E2E_AT_EXIT=()
e2e_at_exit() { E2E_AT_EXIT+=("$1"); }  # e2e_at_exit 'COMMAND'
e2e_cleanup() {
  stop_app
  local command
  for command in "${E2E_AT_EXIT[@]}"; do eval "$command"; done
  e2e_stop_servers
}

# Everything a script needs before its first start of the program; a tool
# missing, no program or servers that do not start end the script with
# status 2.
e2e_begin() {  # e2e_begin [TOOL...]: tools needed besides the usual ones
  e2e_need_tools "$@" || exit 2
  [ -x "$ZUMIVO" ] || { echo "no program at $ZUMIVO: build it first"; exit 2; }
  mkdir -p "$ARTIFACTS"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  e2e_start_servers || exit 2
  export LC_ALL=C.UTF-8
  # Settings of the script's own, as the kept tape is (start_app): each
  # script starts from the defaults whatever the user chose, a setting it
  # changes lasts for its own later starts only, and the user's are never
  # touched.
  XDG_CONFIG_HOME=$(mktemp -d "${TMPDIR:-/tmp}/zumivo-e2e-config.XXXXXX")
  export XDG_CONFIG_HOME
  e2e_at_exit "rm -rf '$XDG_CONFIG_HOME'"
}

# The script passes only where some check passed and none failed: a run cut
# short before its checks is never taken for a pass.
e2e_end() {
  echo "# $P: $PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ] && [ "$PASSED" -gt 0 ] && exit 0
  exit 1
}
