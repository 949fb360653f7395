# bash completion for lumidor(1): its commands and options, the profiles after --profile, folders
# after --root, paths for explain and diff.

_lumidor()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--root=DIR" at the "=": the option is then the word before it.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "report explain history diff -h --help --version" -- "$cur")
        return
    fi

    case $prev in
        --profile)
            mapfile -t COMPREPLY < <(compgen -W "macos linux" -- "$cur")
            return
            ;;
        --root)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return
            ;;
        --since)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -W "last" -- "$cur"; compgen -f -- "$cur")
            return
            ;;
    esac

    local options
    case ${COMP_WORDS[1]} in
        report) options="--json --all --root --no-stay-on-volume --whole-volume --profile --since --no-history --help" ;;
        explain) options="--json --profile --help" ;;
        history) options="--help" ;;
        diff) options="--json --help" ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    elif [[ ${COMP_WORDS[1]} == explain || ${COMP_WORDS[1]} == diff ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -F _lumidor lumidor
