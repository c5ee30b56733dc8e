# Sourced by the benchmark scripts: the system's font configuration with a
# font cache of our own in folder $1. The shared cache in /var/cache/fontconfig
# is rewritten by any program run under a faked clock (the end-to-end tests),
# and the next program that touches fonts then scans every font file again;
# that is the machine's weather, not the program measured.
private_font_cache() {
    if [ -f /etc/fonts/fonts.conf ]; then
        sed -e 's|<cachedir[^>]*>[^<]*</cachedir>||g' \
            -e 's|<include ignore_missing="yes">conf.d</include>|<include ignore_missing="yes">/etc/fonts/conf.d</include>|' \
            -e "s|</fontconfig>|<cachedir>$1/fontcache</cachedir></fontconfig>|" \
            /etc/fonts/fonts.conf >"$1/fonts.conf"
        export FONTCONFIG_FILE="$1/fonts.conf"
    fi
}
