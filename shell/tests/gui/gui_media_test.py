#!/usr/bin/python3
"""GUI test of media recording and playback in the real program. WebKitGTK records and plays through GStreamer:
with Debian's good, bad and libav plugin sets it records video/mp4 (H.264) and audio/mp4, the types the story recorder
falls back to where WebM is not recorded, and plays the WebM stories a browser records. One case per process:

    gui_media_test.py CASE

Same environment as gui_test.py. Ends with SKIP_CODE, naming the missing packages, when the plugin sets are not
installed."""
import base64
import json
import pathlib
import subprocess
import sys

import gui_test as g
from gui_test import check, wait_for

SKIP_CODE = 77
PLUGIN_PACKAGES = ("gstreamer1.0-plugins-good", "gstreamer1.0-plugins-bad", "gstreamer1.0-libav")
# The story recorder's choices in its order, and the sound-only type.
TYPES = ["video/webm;codecs=vp8", "video/webm", "video/mp4;codecs=avc1", "video/mp4", "audio/mp4"]

# Records two seconds of a tone as audio/mp4 (AAC through libav, the MP4 muxer of the good set); answers the sizes of
# the recorded chunks and the recorder's error, if any.
RECORD_TONE = """
  const audio = new AudioContext();
  const tone = audio.createOscillator();
  const out = audio.createMediaStreamDestination();
  tone.connect(out);
  tone.start();
  const recorder = new MediaRecorder(out.stream, {mimeType: 'audio/mp4'});
  const sizes = [];
  let error = null;
  recorder.ondataavailable = (e) => sizes.push(e.data.size);
  recorder.onerror = (e) => (error = String(e.error || e));
  const stopped = new Promise((resolve) => (recorder.onstop = resolve));
  recorder.start(250);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  recorder.stop();
  await stopped;
  tone.stop();
  await audio.close();
  return [sizes, error];"""

# Plays a video (base64) muted to its end in a video element; answers how it ended: played through with the picture's
# width, or the media error. The limit only ends a video that neither plays nor fails.
PLAY_TO_END = """
  const bytes = Uint8Array.from(atob(%s), (c) => c.charCodeAt(0));
  const video = document.createElement('video');
  video.muted = true;
  video.src = URL.createObjectURL(new Blob([bytes], {type: 'video/webm'}));
  document.body.append(video);
  const result = await new Promise((resolve) => {
    video.onerror = () => resolve({error: video.error ? `${video.error.code} ${video.error.message}` : 'unknown'});
    video.onended = () => resolve({ended: true, width: video.videoWidth});
    video.play().catch((e) => resolve({error: String(e)}));
    setTimeout(() => resolve({stalled: true, time: video.currentTime, width: video.videoWidth}), 30000);
  });
  video.remove();
  return result;"""


def missing_packages():
    missing = []
    for name in PLUGIN_PACKAGES:
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True, text=True).stdout
        if "install ok installed" not in status:
            missing.append(name)
    return missing


# --- cases ---

def case_recorder_types(s):
    s.start_app()
    wait_for("the page", lambda: s.eval("main", "return document.readyState") == '"complete"')
    supported = json.loads(s.eval("main", (
        "return typeof MediaRecorder === 'function' ? %s.filter((t) => MediaRecorder.isTypeSupported(t)) : null")
        % json.dumps(TYPES)))
    check(supported is not None, "the web view has no MediaRecorder")
    check("video/mp4" in supported and "audio/mp4" in supported, f"recorded types with the plugins: {supported}")
    # The encoders behind those answers are there: a tone comes out as a non-empty recording.
    sizes, error = json.loads(s.eval("main", RECORD_TONE))
    check(error is None, f"the audio/mp4 recorder failed: {error}")
    check(sum(sizes) > 0, f"the audio/mp4 recording is empty: chunks {sizes}")


def case_seeded_story_plays(s):
    """The demo's story, recorded from Chromium, plays to its end in the program's web engine (GStreamer refuses a
    VP8 track marked as carrying alpha that never comes)."""
    sample = pathlib.Path(__file__).resolve().parents[3] / "stand-in" / "src" / "samples" / "story.webm"
    s.start_app()
    wait_for("the page", lambda: s.eval("main", "return document.readyState") == '"complete"')
    result = json.loads(s.eval("main", PLAY_TO_END % json.dumps(base64.b64encode(sample.read_bytes()).decode())))
    check(result.get("ended") is True and result.get("width", 0) > 0, f"the seeded story in the web view: {result}")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    g.CASES.clear()
    g.CASES.update(CASES)
    if len(sys.argv) == 2 and sys.argv[1] in CASES:
        missing = missing_packages()
        if missing:
            print(f"SKIP {sys.argv[1]}: GStreamer plugin sets not installed: {', '.join(missing)}", file=sys.stderr)
            sys.exit(SKIP_CODE)
    sys.exit(g.main())
