#pragma once
// Instrument voices. Each renders one note (or one drum hit) as mono samples from its onset, tail included;
// the arranger places it in a mix with a gain, a pan and effect sends.
#include <vector>

#include "assets/sound/synth.h"

namespace snd {

using Mono = std::vector<float>;

// Melody voice: pulse wave with a detuned saw underneath, delayed vibrato, soft low pass.
struct LeadTone {
  double width = 0.25;  // pulse width
  double sawMix = 0.35;
  double cutoff = 3200;   // Hz at full envelope
  double vibrato = 0.18;  // semitones
  Adsr env{0.006, 0.14, 0.62, 0.07};
};
Mono lead(double hz, double gate, double vel, const LeadTone& tone = {});

// FM bell / glockenspiel: decaying modulation index gives the bright strike and mellow ring.
struct BellTone {
  double ratio = 3.0;  // modulator : carrier
  double index = 2.2;
  double decay = 0.7;    // seconds to 1/e
  double shimmer = 0.0;  // a second, slightly detuned carrier for chorus
};
Mono bell(double hz, double gate, double vel, const BellTone& tone = {});

// Two-operator electric piano (for chords and soft melodies).
Mono epiano(double hz, double gate, double vel);
// Saw and square through an enveloped low pass, with a sine an octave below.
Mono bass(double hz, double gate, double vel, double brightness = 1);
// Short bright chord voice for off-beat stabs.
Mono pluck(double hz, double gate, double vel);
// One pad voice (detuned saw, slow attack); several at different detunes and pans make the pad.
Mono pad(double hz, double gate, double vel, double detuneCents, double phase);
// Thin fast arpeggio voice.
Mono arp(double hz, double gate, double vel);
// Brassy saw with a filter swell (fanfares).
Mono brass(double hz, double gate, double vel);

// Drums. Noise comes from the caller's generator so every hit differs a little, yet the file stays the same.
Mono kick(double vel);
Mono snare(double vel, Rng& rng);
Mono clap(double vel, Rng& rng);
Mono hat(double vel, double decay, Rng& rng);  // closed ~0.03 s, open ~0.2 s
Mono tambourine(double vel, Rng& rng);
Mono crash(double vel, Rng& rng);
Mono tom(double hz, double vel, Rng& rng);
Mono shaker(double vel, Rng& rng);

}  // namespace snd
