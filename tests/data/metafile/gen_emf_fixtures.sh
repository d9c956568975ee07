#!/bin/sh
# Rebuilds the enhanced metafile fixtures of this folder with the writer of libemf-dev.
# Run from this folder: sh gen_emf_fixtures.sh
set -e
g++ -std=c++17 -o /tmp/gen_emf_fixtures gen_emf_fixtures.cpp -lEMF
/tmp/gen_emf_fixtures
