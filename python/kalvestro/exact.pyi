from typing import Literal

from ._typing import UFunc1, UFunc2, UFunc4

__all__ = ["detection_percent", "required_snr_db", "tail_percent", "threshold"]

tail_percent: UFunc1[Literal["exact_tail_percent"]]
threshold: UFunc1[Literal["exact_threshold"]]
detection_percent: UFunc2[Literal["exact_detection_percent"]]
required_snr_db: UFunc4[Literal["exact_required_snr_db"]]
