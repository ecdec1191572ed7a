#!/bin/sh
# Started by the WebDriver server in place of the app, so a test can read the
# app's exit status after it ended.
"$TEMBU_APP" "$@"
echo $? > "$TEMBU_EXIT_STATUS_FILE"
