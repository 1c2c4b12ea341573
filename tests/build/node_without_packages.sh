#!/bin/sh
# A Node.js installation without the match tool's packages: every import fails.
echo "Cannot find package 'chessops'" >&2
exit 1
