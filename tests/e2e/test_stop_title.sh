#!/usr/bin/env bash
# SIGINT, SIGTERM, SIGHUP and SIGQUIT at the title's intro, in the menu and on the attract
# screen: the real program leaves as F12 does and ends by that signal, never by an abort,
# never hanging.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/stopping.sh"
stop_runs "$1" "$2" 10 intro menu attract
echo "stop at the title: ok"
