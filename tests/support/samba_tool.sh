#!/bin/sh
# Samba's net and testparm as every test sees them: tests/CMakeLists.txt puts
# links of these names to this script first in each test's PATH. The real
# tool runs on a private configuration, so that no test reads this machine's
# Samba settings or makes a user share in its user-share folder:
# - inside scripts/smb-sandbox.sh (OUTRIG_SANDBOX=1) /etc/samba and Samba's
#   state folders are the sandbox's own: the tool runs as it is;
# - a test whose OUTRIG_SMB_CONF lies in its own temporary folder (as
#   tests/support/profile_sandbox.cpp sets it) gets that file, or an empty
#   one while the test has written none, and user shares in a folder
#   beside it;
# - any other test gets no configuration and no user shares at all;
# and net's locks and caches are never Samba's own folders.
tool=$(basename "$0")
here=$(cd "$(dirname "$0")" && pwd -P)

real=
old_ifs=$IFS
IFS=:
for dir in $PATH; do
    [ -n "$dir" ] && [ -x "$dir/$tool" ] || continue
    [ "$(cd "$dir" 2>/dev/null && pwd -P)" = "$here" ] && continue
    real=$dir/$tool
    break
done
IFS=$old_ifs
if [ -z "$real" ]; then
    echo "$tool: not found" >&2
    exit 127
fi
[ "${OUTRIG_SANDBOX:-0}" = 1 ] && exec "$real" "$@"

conf=/dev/null
shares="usershare max shares = 0"
case "${OUTRIG_SMB_CONF:-}" in
"${TMPDIR:-/tmp}"/outrig-test-*/*)
    folder=$(dirname "$OUTRIG_SMB_CONF")
    if [ -d "$folder" ]; then
        [ -f "$OUTRIG_SMB_CONF" ] && conf=$OUTRIG_SMB_CONF
        # Samba wants the folder of user shares sticky and not open to all.
        mkdir -p "$folder/usershares" && chmod 1770 "$folder/usershares"
        shares="usershare path = $folder/usershares"
    fi
    ;;
esac
[ "$tool" = testparm ] && exec "$real" "--option=$shares" "$@" "$conf"
# net keeps locks and caches in Samba's state folders (/run/samba and so on):
# for each call they are a temporary folder of its own.
state=$(mktemp -d "${TMPDIR:-/tmp}/outrig-samba-state.XXXXXX") || exit 1
trap 'rm -rf "$state"' EXIT
trap 'exit 143' TERM INT HUP
"$real" -s "$conf" "--option=$shares" "--option=lock directory = $state" "--option=state directory = $state" \
    "--option=cache directory = $state" "--option=pid directory = $state" "--option=private dir = $state" \
    "--option=ncalrpc dir = $state" "$@"
