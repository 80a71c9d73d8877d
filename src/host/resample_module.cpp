// votri-resample.so: the resampler of votri say --rate, on libsamplerate.
#include "host/device_modules.h"
#include "host/resample.h"
#include "module_stamp.h"

extern "C" const char votri_module_stamp[] = VOTRI_MODULE_STAMP;
extern "C" const votri::ResampleModule votri_module = {&votri::ResampleTo16Bit};
