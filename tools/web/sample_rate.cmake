# The page's mixer rate; pack_res converts the generated sound to it, so nothing is resampled at load.
set(RS_WEB_SAMPLE_RATE 22050)
