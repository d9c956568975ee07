#pragma once
// TLoadQuestions: what a load may ask the user mid-way (which plane of a HIPS file, which image
// of an icon file, the layout of raw pixel data). Each format declares its own questions as an
// interface derived (virtually) from this one; a front end implements those it can answer in one
// object and passes it with each load (TLoadOptions::Questions). A load without one, or whose
// object does not answer a format's questions, takes that format's default answer.
namespace pixtrel {

class TLoadQuestions {
public:
  virtual ~TLoadQuestions() = default;

protected:
  TLoadQuestions() = default;
  TLoadQuestions(const TLoadQuestions&) = default;
  TLoadQuestions& operator=(const TLoadQuestions&) = default;
};

}  // namespace pixtrel
