# Shared helpers for the asset generators: output paths, deterministic writers and the manifest.

FONT_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
FONT_SANS=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
MANIFEST_ROWS=()

# Records one generated file (path relative to resources/, no extension) for the manifest.
note() {
    MANIFEST_ROWS+=("$1 | $2")
}

# png <rel path> <purpose> <convert args...>: runs convert and writes an RGBA PNG without
# timestamps, so reruns give byte-identical files.
png() {
    local rel=$1 purpose=$2
    shift 2
    mkdir -p "$(dirname "$RES/$rel")"
    convert "$@" -strip -define png:exclude-chunks=date,time \
        -define png:compression-level=9 "PNG32:$RES/$rel.png"
    note "$rel" "$purpose"
}

# Points of an n-pointed star centred on (cx, cy) with outer and inner radii, as MVG text.
star_points() {
    awk -v cx="$1" -v cy="$2" -v R="$3" -v r="$4" -v n="${5:-5}" 'BEGIN {
        pi = atan2(0, -1)
        for (i = 0; i < 2 * n; i++) {
            rad = (i % 2 == 0) ? R : r
            a = -pi / 2 + i * pi / n
            printf "%.1f,%.1f ", cx + rad * cos(a), cy + rad * sin(a)
        }
    }'
}

# Triangle of an arrow head at angle deg (degrees, screen coordinates) on a circle, pointing
# clockwise: cx cy radius deg size.
arc_head() {
    awk -v cx="$1" -v cy="$2" -v r="$3" -v d="$4" -v s="$5" 'BEGIN {
        pi = atan2(0, -1); a = d * pi / 180
        px = cx + r * cos(a); py = cy + r * sin(a)
        tx = -sin(a); ty = cos(a); nx = cos(a); ny = sin(a)
        printf "%.1f,%.1f %.1f,%.1f %.1f,%.1f", px + s * 1.2 * tx, py + s * 1.2 * ty,
            px + s * nx, py + s * ny, px - s * nx, py - s * ny
    }'
}
