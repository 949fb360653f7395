# fish completion for lumidor(1): its commands and options, the profiles after --profile, folders
# after --root and paths for explain.

set -l commands report explain history diff
complete -c lumidor -f
complete -c lumidor -n "not __fish_seen_subcommand_from $commands" -a report -d 'Run one check and print the report'
complete -c lumidor -n "not __fish_seen_subcommand_from $commands" -a explain -d 'Tell what each path is, without a check'
complete -c lumidor -n "not __fish_seen_subcommand_from $commands" -a history -d 'List the checks kept in the history'
complete -c lumidor -n "not __fish_seen_subcommand_from $commands" -a diff -d 'Tell what changed between two saved reports'
complete -c lumidor -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c lumidor -s h -l help -d 'Show the usage'

complete -c lumidor -n '__fish_seen_subcommand_from report' -l json -d 'Print one JSON document'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l all -d 'List every item of each category'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l root -x \
    -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^--root=" ""))' \
    -d 'Check this folder in place of the default locations'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l no-stay-on-volume \
    -d 'Also walk other volumes mounted below a location'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l whole-volume \
    -d 'Also measure the rest of each disk holding a location'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l profile -x -a 'macos linux' -d 'The platform to explain'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l since -r -a 'last (__fish_complete_path)' \
    -d 'Add what changed since an earlier check'
complete -c lumidor -n '__fish_seen_subcommand_from report' -l no-history -d 'Keep this check out of the history'

complete -c lumidor -n '__fish_seen_subcommand_from diff' -l json -d 'Print the difference as JSON'
complete -c lumidor -n '__fish_seen_subcommand_from diff' -F

complete -c lumidor -n '__fish_seen_subcommand_from explain' -l json -d 'Print one classification object per line'
complete -c lumidor -n '__fish_seen_subcommand_from explain' -l profile -x -a 'macos linux' -d 'The platform to explain'
complete -c lumidor -n '__fish_seen_subcommand_from explain' -F
