#!/usr/bin/env bash
# Makes the stand-in recording that every finished live class points at: four
# seconds of test picture and tone as an HLS stream with two renditions
# (H.264 + AAC) under one master playlist. Needs Debian's ffmpeg. The output is
# small and committed; run this again only to change it.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/hls"
rm -rf "$out"
mkdir -p "$out"

# One thread and a fast preset: the machine is shared with benchmarks.
ffmpeg -hide_banner -loglevel error -y -threads 1 \
  -f lavfi -i "testsrc2=size=640x360:rate=24:duration=4" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=4" \
  -filter_complex "[0:v]split=2[big][small];[big]null[v360];[small]scale=320:180[v180]" \
  -map "[v360]" -map "[v180]" -map 1:a -map 1:a \
  -c:v libx264 -preset veryfast -profile:v main -pix_fmt yuv420p \
  -g 48 -keyint_min 48 -sc_threshold 0 \
  -b:v:0 280k -maxrate:v:0 300k -bufsize:v:0 560k \
  -b:v:1 90k -maxrate:v:1 100k -bufsize:v:1 180k \
  -c:a aac -b:a 48k -ac 1 \
  -f hls -hls_time 2 -hls_playlist_type vod \
  -hls_segment_filename "$out/%v/segment%d.ts" \
  -master_pl_name master.m3u8 \
  -var_stream_map "v:0,a:0,name:360p v:1,a:1,name:180p" \
  "$out/%v/index.m3u8"
