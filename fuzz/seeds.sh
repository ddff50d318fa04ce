# Sourced by replay.sh and scripts/fuzz.sh (POSIX sh). The seed corpora are taken from the source
# tree where it has inputs of the kind (test fixtures, shipped data) and from fuzz/seeds/ where it
# has none; the crash fixtures of fuzz/crashes/ join them. Nothing is copied into the tree.

# fuzz_seeds TARGET DIR: fills the new folder DIR with TARGET's seeds and crash fixtures.
fuzz_seeds() {
    fuzz_target=$1
    fuzz_dir=$2
    mkdir -p "$fuzz_dir"
    case $fuzz_target in
        message_loading | reseller_steps)
            fuzz_copy "$fuzz_dir" "$fuzz_root/tests/data/mail" '*.eml' '*.msg' '*.txt' '*.mbox'
            ;;
        template_rules)
            fuzz_copy "$fuzz_dir" "$fuzz_root/tests/data/templates" '*.txt'
            fuzz_template_with_messages "$fuzz_dir"
            ;;
        language_file)
            fuzz_copy "$fuzz_dir" "$fuzz_root/data" '*.lng'
            ;;
        reseller_data)
            fuzz_copy "$fuzz_dir" "$fuzz_root/data" 'resellers.json'
            fuzz_copy "$fuzz_dir" "$fuzz_root/fuzz/seeds/$fuzz_target" '*'
            ;;
        *)
            fuzz_copy "$fuzz_dir" "$fuzz_root/fuzz/seeds/$fuzz_target" '*'
            ;;
    esac
    if [ -d "$fuzz_root/fuzz/crashes/$fuzz_target" ]; then
        fuzz_copy "$fuzz_dir" "$fuzz_root/fuzz/crashes/$fuzz_target" '*'
    fi
}

# fuzz_dictionary TARGET: the -dict option for TARGET, or nothing.
fuzz_dictionary() {
    case $1 in
        message_loading | template_rules | reseller_steps) echo "-dict=$fuzz_root/fuzz/mime.dict" ;;
    esac
}

# fuzz_copy DIR FOLDER PATTERN...: the files under FOLDER whose names match a pattern, each
# named after its path below FOLDER.
fuzz_copy() {
    fuzz_into=$1
    fuzz_from=$2
    shift 2
    for fuzz_pattern in "$@"; do
        find "$fuzz_from" -type f -name "$fuzz_pattern" | while read -r fuzz_file; do
            fuzz_name=$(printf '%s' "${fuzz_file#"$fuzz_from"/}" | tr '/' '_')
            cp "$fuzz_file" "$fuzz_into/$fuzz_name"
        done
    done
}

# Each reseller template followed by each notification of that reseller, and the mixed template
# followed by each plain message, in the target's form: template, "%%MESSAGE%%" line, message.
fuzz_template_with_messages() {
    fuzz_templates=$fuzz_root/tests/data/templates
    fuzz_mail=$fuzz_root/tests/data/mail
    for fuzz_template in "$fuzz_templates"/resellers/*.txt "$fuzz_templates/mixed.txt"; do
        fuzz_reseller=$(basename "$fuzz_template" .txt)
        if [ "$fuzz_reseller" = mixed ]; then
            fuzz_messages=$(find "$fuzz_mail/single" "$fuzz_mail/multipart" -type f -name '*.eml')
        else
            fuzz_messages=$(find "$fuzz_mail/resellers" -type f -name "$fuzz_reseller*.eml")
        fi
        for fuzz_message in $fuzz_messages; do
            {
                cat "$fuzz_template"
                printf '\n%%%%MESSAGE%%%%\n'
                cat "$fuzz_message"
            } >"$1/$fuzz_reseller+$(basename "$fuzz_message")"
        done
    done
}

# The environment of a run: leaks that are the libraries' own (cmake/lsan.supp) are not reported.
fuzz_environment() {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    LSAN_OPTIONS=suppressions=$fuzz_root/cmake/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
}
