#!/bin/sh
# Stands in for the file chooser in tests: writes its arguments to
# $FAKE_CHOOSER_LOG, one per line, then answers as $FAKE_CHOOSER_MODE says.
for a in "$@"; do printf '%s\n' "$a" >> "$FAKE_CHOOSER_LOG"; done
case "$FAKE_CHOOSER_MODE" in
  pick) printf '%s\n' "$FAKE_CHOOSER_PATH"; exit 0 ;;
  cancel) exit 1 ;;
  nodisplay) echo "Gtk-WARNING **: cannot open display: " >&2; exit 1 ;;
  slow) sleep 1; exit 1 ;;
  *) exit 3 ;;
esac
