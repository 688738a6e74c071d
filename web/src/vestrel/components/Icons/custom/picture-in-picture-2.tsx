import { PictureInPicture2 } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPictureInPicture2 = lucideDrawing(PictureInPicture2, "qvPictureInPicture2");
