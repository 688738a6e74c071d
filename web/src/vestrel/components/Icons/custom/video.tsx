import { Video } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvVideo = lucideDrawing(Video, "qvVideo");
