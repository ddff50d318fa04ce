# bash completion for quorvix-cli: commands, options, formats and file names.
# Loaded on demand by the bash-completion package, whose helpers it uses.

_quorvix_cli()
{
    local cur prev words cword
    _init_completion -n = || return

    local command="" after_dashes="" i
    for ((i = 1; i < cword; i++)); do
        if [[ -z $command ]]; then
            case ${words[i]} in
                show | parse | check) command=${words[i]} ;;
            esac
        elif [[ ${words[i]} == -- ]]; then
            after_dashes=1
        fi
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'show parse check -h --help -v --version' -- "$cur"))
        return
    fi

    if [[ -z $after_dashes ]]; then
        case $prev in
            -t | --template)
                _filedir
                return
                ;;
            -o | --output)
                _filedir '@(txt|csv|xlsx|mdb)'
                return
                ;;
            --format)
                COMPREPLY=($(compgen -W 'txt csv xlsx mdb' -- "$cur"))
                return
                ;;
            --since | --trust-certificate)
                return
                ;;
            --jobs)
                COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 4)")" -- "$cur"))
                return
                ;;
        esac

        if [[ $cur == -* ]]; then
            if [[ $command == show ]]; then
                COMPREPLY=($(compgen -W '-t --template --explain --json --html-as-text -h --help --' \
                    -- "$cur"))
            elif [[ $command == check ]]; then
                COMPREPLY=($(compgen -W '-t --template --keep --html-as-text -h --help --' -- "$cur"))
            else
                COMPREPLY=($(compgen -W '-t --template --no-from --no-date --html-as-text --jobs
                    --excel --new-only --since --trust-certificate -o --output --format --create
                    --upgrade --keep-repeats -h --help --' -- "$cur"))
            fi
            return
        fi
    fi

    # parse also takes /inputfile=LIST, a batch file list of message paths.
    if [[ $command == parse ]]; then
        local lower=${cur,,}
        if [[ $lower == /inputfile=* ]]; then
            # "=" breaks words for bash: what it completes is the text after it.
            cur=${cur#*=}
            _filedir '@(bfl|txt)'
            return
        fi
        if [[ ${#cur} -ge 2 && /inputfile= == "$lower"* ]]; then
            _filedir '@(eml|msg|txt)'
            COMPREPLY+=(/inputfile=)
            [[ ${#COMPREPLY[@]} -eq 1 ]] && compopt -o nospace
            return
        fi
    fi
    _filedir '@(eml|msg|txt)'
}
complete -F _quorvix_cli quorvix-cli
