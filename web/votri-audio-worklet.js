// The sound card's line output: left/right frames at the card's rate, played in order with
// no gap between one block and the next, resampled to the context's rate along straight
// lines between frames. Tells the page how many frames it has taken, so that the card keeps
// a little ahead of what is heard.
"use strict";

const REPORT_FRAMES = 512;  // output frames at most between two reports

class VotriCard extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];  // {stereo, rate}, in the order played
    this.at = 0;       // the next frame of the first block
    this.playing = false;
    this.left = 0;     // the frame the output stands after
    this.right = 0;
    this.rate = 0;     // its rate
    this.phase = 0;    // how far the output stands from that frame towards the next
    this.taken = 0;    // frames taken since the last report
    this.sinceReport = 0;
    this.port.onmessage = (event) => {
      if (event.data.stop) {
        this.blocks = [];
        this.at = 0;
        this.playing = false;
      } else {
        this.blocks.push(event.data);
      }
    };
  }

  // Takes the next frame; false when none is queued.
  take() {
    while (this.blocks.length && this.at * 2 >= this.blocks[0].stereo.length) {
      this.blocks.shift();
      this.at = 0;
    }
    if (!this.blocks.length) return false;
    const block = this.blocks[0];
    this.left = block.stereo[this.at * 2];
    this.right = block.stereo[this.at * 2 + 1];
    this.rate = block.rate;
    this.at += 1;
    this.taken += 1;
    return true;
  }

  // The frame after the one taken last, or that one when none follows yet.
  peek() {
    let block = this.blocks[0];
    let at = this.at;
    if (block && at * 2 >= block.stereo.length) {
      block = this.blocks[1];
      at = 0;
    }
    return block ? [block.stereo[at * 2], block.stereo[at * 2 + 1]] : [this.left, this.right];
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    for (let i = 0; i < left.length; ++i) {
      if (!this.playing) {
        if (!this.take()) {
          left[i] = right[i] = 0;
          continue;
        }
        this.playing = true;
        this.phase = 0;
      }
      const [nextLeft, nextRight] = this.peek();
      left[i] = this.left + (nextLeft - this.left) * this.phase;
      right[i] = this.right + (nextRight - this.right) * this.phase;
      this.phase += this.rate / sampleRate;
      while (this.phase >= 1) {
        this.phase -= 1;
        if (!this.take()) {
          this.playing = false;
          break;
        }
      }
    }
    this.sinceReport += left.length;
    if (this.taken > 0 && (this.sinceReport >= REPORT_FRAMES || !this.playing)) {
      this.port.postMessage({ taken: this.taken });
      this.taken = 0;
      this.sinceReport = 0;
    }
    return true;
  }
}

registerProcessor("votri-card", VotriCard);
