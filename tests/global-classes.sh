#!/usr/bin/env bash
# Fails when two of the given static libraries define a class of the same name at global scope
# (not inside a namespace), e.g. both define MainWindow::MainWindow().
#   global-classes.sh SOURCE_DIR LIBRARY.a...
# A library defines a class when it holds the class's constructor, destructor or meta-object; a
# class without any of those is defined by each library that holds one of its members. So one
# class may keep members in a library above its own (ExcelEngine::WriteTable in common_widgets).
# Only strong definitions count: template classes and inline members lie in every library.
# The namespaces are those that the sources under SOURCE_DIR open.
set -euo pipefail
source_dir=$1
shift

namespaces=$(grep -rhoE --include='*.h' --include='*.cpp' --exclude-dir='build*' \
    '^\s*namespace [A-Za-z_][A-Za-z0-9_]*' "$source_dir" | awk '{print $2}' | sort -u)

# "class kind" lines of a library, kind "defines" or "member".
classes_of() {
    nm -C --defined-only "$1" | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' \
        | sed -E 's/\(.*//' | grep -E '^[A-Za-z_][A-Za-z0-9_]*::' \
        | awk -F'::' '{ kind = ($2 == $1 || $2 == "~" $1 || $2 == "staticMetaObject") ? "defines" : "member";
                        print $1, kind }' \
        | sort -u | grep -vwF -e std ${namespaces:+$(printf -- '-e %s ' $namespaces)} || true
}

listing=$(for library in "$@"; do
    classes_of "$library" | sed "s|\$| $(basename "$library")|"
done)
clashes=$(awk '
    $2 == "defines" { defines[$1] = defines[$1] " " $3; definers[$1]++ }
    $2 == "member" { if (index(members[$1] " ", " " $3 " ") == 0) { members[$1] = members[$1] " " $3; holders[$1]++ } }
    END {
        for (c in holders) if (!(c in definers) && holders[c] > 1) print c ":" members[c]
        for (c in definers) if (definers[c] > 1) print c ":" defines[c]
    }' <<<"$listing" | sort)
if [ -n "$clashes" ]; then
    echo "Classes defined at global scope in more than one library:"
    echo "$clashes"
    exit 1
fi
echo "$(awk '{print $1}' <<<"$listing" | sort -u | wc -l) classes at global scope in $# libraries, each defined in one"
