# lumidor_bundle_identifier(<domain> <out-var>): the bundle identifier for an organisation domain,
# the domain reversed then ".Lumidor" ("lumidor.app" → "app.lumidor.Lumidor"). Qt names the
# preferences domain of QSettings on macOS the same way from the organisation domain and the
# application name, so the window's settings belong to the bundle.
function(lumidor_bundle_identifier domain out)
    string(REPLACE "." ";" parts "${domain}")
    list(REVERSE parts)
    list(JOIN parts "." reversed)
    set(${out} "${reversed}.Lumidor" PARENT_SCOPE)
endfunction()
