#!/bin/sh
# Stands in for the user's default browser: notes each address it is given.
printf '%s\n' "$1" >> "$HOME/opened-addresses"
