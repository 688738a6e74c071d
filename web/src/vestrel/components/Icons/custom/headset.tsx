import { Headset } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvHeadset = lucideDrawing(Headset, "qvHeadset");
