#!/usr/bin/env bash
# Fails when two of the given static libraries define members of a class of the same name at
# global scope (not inside a namespace), e.g. both define MainWindow::MainWindow().
#   global-classes.sh SOURCE_DIR LIBRARY.a...
# The namespaces are those the sources under SOURCE_DIR open; template classes and weak
# (inline) definitions are left out, as every library may hold those.
set -euo pipefail
source_dir=$1
shift

namespaces=$(grep -rhoE --include='*.h' --include='*.cpp' --exclude-dir='build*' \
    '^\s*namespace [A-Za-z_][A-Za-z0-9_]*' "$source_dir" \
    | awk '{print $2}' | sort -u)

classes_of() {
    # The strong definitions (T, D, B, R); the outermost scope of each qualified name.
    nm -C --defined-only "$1" | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' \
        | sed -E -e 's/^(vtable|typeinfo|typeinfo name|VTT) for //' -e 's/\(.*//' \
        | grep -E '^[A-Za-z_][A-Za-z0-9_]*::' | sed -E 's/::.*//' | sort -u \
        | grep -vxF -e std ${namespaces:+$(printf -- '-e %s ' $namespaces)} || true
}

listing=$(for library in "$@"; do
    classes_of "$library" | sed "s|\$| $(basename "$library")|"
done)
clashes=$(awk '{ libs[$1] = libs[$1] " " $2; count[$1]++ } END { for (c in count) if (count[c] > 1) print c ":" libs[c] }' \
    <<<"$listing" | sort)
if [ -n "$clashes" ]; then
    echo "Classes defined at global scope in more than one library:"
    echo "$clashes"
    exit 1
fi
echo "$(wc -l <<<"$listing") global classes in $# libraries, each in one library"
